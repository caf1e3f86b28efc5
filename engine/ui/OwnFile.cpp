#include "engine/ui/OwnFile.h"

#include "engine/screen/GameObject.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "platform/Strings.h"

std::string OwnFileInFolder(const std::string& prefix, const std::string& base, const char* first, const char* second) {
    std::string url = PathInFolder(prefix, base + first);
    if (FileType(url) != 1) url = PathInFolder(prefix, base + second);
    return url;
}

std::string OwnFileBesideScreen(const std::string& dir, const std::string& objName,
                                std::initializer_list<const char*> exts) {
    std::string found;
    // Every widget of a screen looks for files named after it beside the screen (a picture, a
    // sound), and nearly all find none: a name the folder does not hold is known missing from
    // the folder's kept listing, without walking the path's every part again.
    for (const char* ext : exts) {
        const std::string path = FileBesideScreen(dir, objName, ext);
        if (!path.empty() && FolderMayHold(dir, objName + ext) && FileType(path) != 0) found = path;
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
