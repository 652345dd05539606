/*
 * Turns std::string paths into Qt directories, names and extensions: questions about directories
 * and relativeness go to AbsolutePathInfo, the parts of a name come from ZELFile, and nothing is
 * kept between calls.
 */
#include <zel/AbsolutePathInfo.h>
#include <zel/FilePathFunctions.h>
#include <zel/StringConversions.h>
#include <zel/ZELFile.h>

namespace zel {

QDir absoluteDir(const std::string& path)
{
    return QDir(absoluteDirPath(path));
}

QString absoluteDirPath(const std::string& path)
{
    return AbsolutePathInfo(MakeQString(path)).absolutePath();
}

QString fileNamePart(const std::string& path)
{
    return MakeQString(ZELFile(path, true).getFilename());
}

bool isRelativePath(const std::string& path)
{
    return AbsolutePathInfo(MakeQString(path)).isRelative();
}

QString fileExtension(const std::string& path)
{
    return MakeQString(ZELFile(path, true).getExtension());
}

} // namespace zel
