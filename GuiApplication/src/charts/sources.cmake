set(ZEL_CHART_SOURCES
  src/charts/ChartText.cpp
  src/charts/HistogramOutline.cpp
  src/charts/PlotCurveItem.cpp
  src/charts/HistogramItem.cpp
)
target_sources(ZELGuiApplication PRIVATE
  include/zel/PlotCurveItem.h
  include/zel/HistogramItem.h
  src/charts/ChartText.h
  src/charts/HistogramOutline.h
  ${ZEL_CHART_SOURCES}
)
# Qwt's headers as system headers, for the chart sources only.
set_source_files_properties(${ZEL_CHART_SOURCES} PROPERTIES COMPILE_OPTIONS "-isystem;${ZEL_QWT_INCLUDE_DIR}")
