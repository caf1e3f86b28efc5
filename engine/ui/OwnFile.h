// The file a widget shows or plays (a picture, a sound): where it is read from and how its url
// goes into the widget's block.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/data/BlockFile.h"

class TGameObject;

// The object's own file in its folder prefix: base + first when that file exists, else base +
// second ("image" with ".png", else ".jpg").
std::string OwnFileInFolder(const std::string& prefix, const std::string& base, const char* first, const char* second);

// The file named after the object (objName + ext) beside a screen file in folder dir, the last of
// exts that exists winning; "" when there is none.
std::string OwnFileBesideScreen(const std::string& dir, const std::string& objName,
                                std::initializer_list<const char*> exts);

// Writes where the object's file (url) is: nothing when it was found beside the screen file by
// name (dontSaveUrl); while the object is exported, a copy beside it named base + the file's own
// extension; else the entry holding savedUrl.
void SaveOwnFileUrl(const TGameObject& obj, int32_t dontSaveUrl, const TBlockFilePtr& block, const char* entry,
                    const std::string& url, const std::string& savedUrl, const std::string& base);
