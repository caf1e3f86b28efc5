#include "engine/ui/OwnFile.h"

#include <algorithm>
#include <vector>

#include "engine/screen/GameObject.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace {

// The names in the folder a screen is read from, listed once while the folder stays as it was
// (its stamp: a name added, removed or renamed there changes its times). Every widget of a screen
// looks for a file named after it beside the screen (a picture, a sound), and nearly all find
// none: a name the folder does not hold, in any case, is known missing without going to the disk,
// where each such look walked the path's every part and listed the folder again.
struct TFolderNames {
    std::string dir;
    TFileStamp stamp;
    std::vector<std::string> names;  // lower case
};

// False when `file` (a name in `dir`, in any case) is surely not there; true when it may be.
bool MayBeInFolder(const std::string& dir, const std::string& file) {
    static TFolderNames listed;
    const TFileStamp stamp = FileStamp(dir.empty() ? "." : dir);
    if (stamp.size < 0) return true;  // no folder to list: the look itself says
    if (listed.dir != dir || !(listed.stamp == stamp)) {
        listed = {dir, stamp, ReadDir(dir.empty() ? "." : dir)};
        for (std::string& name : listed.names) name = Lower(name);
        std::sort(listed.names.begin(), listed.names.end());
    }
    // (A folder that could not be listed holds at least the screen read from it: looked for.)
    return listed.names.empty() || std::binary_search(listed.names.begin(), listed.names.end(), Lower(file));
}

}  // namespace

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
        if (!path.empty() && MayBeInFolder(dir, objName + ext) && FileType(path) != 0) found = path;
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
