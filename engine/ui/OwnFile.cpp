#include "engine/ui/OwnFile.h"

#include "engine/screen/GameObject.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"

std::string OwnFileInFolder(const std::string& prefix, const std::string& base, const char* first, const char* second) {
    std::string url = PathInFolder(prefix, base + first);
    if (FileType(url) != 1) url = PathInFolder(prefix, base + second);
    return url;
}

std::string OwnFileBesideScreen(const std::string& dir, const std::string& objName,
                                std::initializer_list<const char*> exts) {
    std::string found;
    for (const char* ext : exts) {
        const std::string path = FileBesideScreen(dir, objName, ext);
        if (!path.empty() && FileType(path) != 0) found = path;
    }
    return found;
}

void SaveOwnFileUrl(const TGameObject& obj, int32_t dontSaveUrl, const TBlockFilePtr& block, const char* entry,
                    const std::string& url, const std::string& savedUrl, const std::string& base) {
    if (dontSaveUrl != 0) return;
    // The export carries a copy of the file beside the object.
    if (obj.isExporting != 0) ExportCopy(url, PathInFolder(obj.Prefix, base + "." + ExtractExt(url)), base, CopyFile);
    else AddStringToBlock(block, entry, savedUrl, 0);
}
