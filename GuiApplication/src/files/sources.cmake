target_sources(ZELGuiApplication PRIVATE
  include/zel/AbsolutePathInfo.h
  include/zel/RecentFileList.h
  include/zel/FileDialogOptionsInterface.h
  src/files/WindowsVersion.h
  src/files/WindowsVersion.cpp
  src/files/AbsolutePathInfo.cpp
  src/files/RecentFileList.cpp
)
