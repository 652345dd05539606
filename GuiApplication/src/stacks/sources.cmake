target_sources(ZELGuiApplication PRIVATE
  include/zel/FloatWgtStackBase.h
  src/stacks/FloatWgtStackBase.cpp
  include/zel/FloatWgtStack.h
  src/stacks/FloatWgtStack.cpp
  include/zel/FloatListWgtStack.h
  src/stacks/FloatListWgtStack.cpp
  src/stacks/FloatStackValueText.cpp
  src/stacks/FloatStackValueText.h
  include/zel/ParameterNameSelector.h
  include/zel/ParameterNameValidator.h
  src/stacks/ParameterNames.cpp
  include/zel/QXParameterSelector.h
  src/stacks/QXParameterSelector.cpp
  include/zel/ValexSelector.h
  src/stacks/ValexSelector.cpp
  src/stacks/SelectorFocusOut.h
)
