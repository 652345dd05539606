set(ZEL_CHART_SOURCES
  src/charts/ChartText.cpp
  src/charts/HistogramOutline.cpp
  src/charts/PlotCurveItem.cpp
  src/charts/HistogramItem.cpp
  src/charts/ScaleDraw.cpp
  src/charts/LegendLayout.cpp
  src/charts/Plot.cpp
  src/charts/PlotLegend.cpp
  src/charts/PlotAxes.cpp
  src/charts/PlotLayoutAccess.cpp
)
target_sources(ZELGuiApplication PRIVATE
  include/zel/PlotCurveItem.h
  include/zel/HistogramItem.h
  include/zel/Plot.h
  src/charts/ChartText.h
  src/charts/ChartValues.h
  src/charts/HistogramOutline.h
  src/charts/ScaleDraw.h
  src/charts/LegendLayout.h
  src/charts/PlotLayoutAccess.h
  ${ZEL_CHART_SOURCES}
)
# Qwt's headers as system headers, for the chart sources only.
set_source_files_properties(${ZEL_CHART_SOURCES} PROPERTIES COMPILE_OPTIONS "-isystem;${ZEL_QWT_INCLUDE_DIR}")
# Qwt's plot layout header uses Qt API this library otherwise keeps out.
set_source_files_properties(src/charts/PlotLayoutAccess.cpp PROPERTIES
  COMPILE_OPTIONS "-isystem;${ZEL_QWT_INCLUDE_DIR};-UQT_DISABLE_DEPRECATED_BEFORE")
