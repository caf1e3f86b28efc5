// The file an object read without its own file entry falls back to: `fallback` in the folder the
// object was read from (the working folder when it is read inline, never the file-system root),
// `preferred` there once that file exists. And the file an object loaded with a screen takes
// from beside the screen file, named after the object, in place of its saved one. And an export
// that must carry an object's file along.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/screen/AppScreen.h"
#include "engine/screen/Asset.h"
#include "engine/screen/GameObject.h"
#include "engine/system/Paths.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace testsupport {

// check(prefix, expected) reads the object from the folder prefix and checks the file it took;
// objDir (ending in "/") must exist and not yet hold preferred.
inline void ExpectFolderFallbacks(const std::string& objDir, const std::string& preferred, const std::string& fallback,
                                  const std::function<void(const std::string&, const std::string&)>& check) {
    struct Case {
        std::string prefix;
        bool preferredMade;
        std::string expected;
    };
    const Case cases[] = {
        {"", false, fallback},
        {objDir, false, objDir + fallback},
        {objDir, true, objDir + preferred},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.preferredMade) WriteFileBytes(objDir + preferred, "x");
        check(c.prefix, c.expected);
    }
}

// Loads screenFile (in dir, holding an object named Door) with neither, one or both of the files
// first and second beside it, and hands check the loaded Door and the path it must have taken:
// second wins over first, and "" stands for the saved path when neither is there.
inline void ExpectFilesBesideTheScreen(const TempDir& dir, const std::string& screenFile, const std::string& first,
                                       const std::string& second,
                                       const std::function<void(const TGameObjectPtr&, const std::string&)>& check) {
    struct Case {
        bool first, second;
        std::string expected;
    };
    const Case cases[] = {
        {false, false, ""},
        {true, false, dir.file(first)},
        {false, true, dir.file(second)},
        {true, true, dir.file(second)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << c.second);
        DeleteFile(dir.file(first));
        DeleteFile(dir.file(second));
        if (c.first) WriteFileBytes(dir.file(first), "x");
        if (c.second) WriteFileBytes(dir.file(second), "x");
        auto screen = std::make_shared<TAppScreen>();
        screen->isNotUsingText = 1;
        screen->LoadFromFile(screenFile);
        check(screen->FindObject("Door"), c.expected);
        TAsset::ResetCurrScreen();
        TAppScreen::CurrentlyLoadingScreen = nullptr;
    }
}

// An object exported into out and read back from its export.
struct ExportedObject {
    std::string folder;  // the export's folder name
    std::string path;    // out + "/" + folder + "/"
    TGameObjectPtr back;
};

// Points bDir at dir's "data" folder and writes there the file at path (below bDir) holding bytes.
inline void WriteDataFile(const TempDir& dir, const std::string& path, const std::string& bytes) {
    bDir = dir.file("data") + "/";
    CreateDir(bDir + path.substr(0, path.rfind('/')));
    WriteFileBytes(bDir + path, bytes);
}

// Exports obj into out, checks that its file came along as copyName holding bytes, and reads the
// object back from the export.
inline ExportedObject ExportWithItsFile(const std::string& out, TGameObject* obj, const std::string& copyName,
                                        const std::string& bytes) {
    ExportedObject exported;
    exported.folder = ExportGameObject(out, obj);
    exported.path = out + "/" + exported.folder + "/";
    EXPECT_EQ(ReadFileBytes(exported.path + copyName), bytes);
    exported.back = LoadGameObjectFromUrl(exported.path, nullptr);
    return exported;
}

}  // namespace testsupport
