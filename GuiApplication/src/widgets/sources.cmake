target_sources(ZELGuiApplication PRIVATE
  include/zel/AdjustedMenuToolButton.h
  include/zel/AdjustedMenuPushButton.h
  include/zel/DynamicToolTip.h
  include/zel/DynamicToolTipSource.h
  include/zel/NamedToolButton.h
  src/widgets/AdjustedMenuToolButton.cpp
  src/widgets/AdjustedMenuPushButton.cpp
  src/widgets/DynamicToolTip.cpp
  src/widgets/NamedToolButton.cpp
)
