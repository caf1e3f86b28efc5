// The component base and the component factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/screen/Collider.h"
#include "engine/screen/Component.h"
#include "engine/screen/GameObject.h"
#include "engine/system/Error.h"
#include "engine/system/ReportLinesTestSupport.h"

namespace {

class ComponentTest : public ::testing::Test {
protected:
    testsupport::ReportLines reports{testsupport::ReportLines::Critical::Unwatched};
    void SetUp() override { reports.Start(); }
    // Registrations are global to the factory, so they are put back here; otherwise a kind
    // replaced in one test would stay replaced in the next.
    void TearDown() override {
        reports.Stop();
        ResetAppComponentTypes();
    }
};

TEST_F(ComponentTest, FactoryBuildsKindsWithClassesOnly) {
    const std::pair<int, const char*> kinds[] = {{0, "Animator"}, {1, "Collider"}, {2, "Data Block"}, {4, "Triggers"}};
    for (const auto& [kind, word] : kinds) {
        auto c = CreateNewAppComponentByType(kind);
        ASSERT_NE(c, nullptr) << kind;
        EXPECT_EQ(c->GetTypeInt(), kind);
        EXPECT_EQ(c->GetTypeStr(), word);
    }
    EXPECT_EQ(CreateNewAppComponentByType(3), nullptr);
    EXPECT_EQ(CreateNewAppComponentByType(5), nullptr);
    // A name's index is its kind number. Drawer keeps place 3 although the factory builds nothing
    // for it; without it, Triggers would move from 4 to 3.
    EXPECT_EQ(COMPONENTS_NAMES, (std::vector<std::string>{"Animator", "Collider", "Data Block", "Drawer", "Triggers"}));
}

TEST_F(ComponentTest, LoadsByTypeWithOwnerAndName) {
    TGameObject obj;
    // The type is read as a number and truncated: 1.7 gives 1, a collider, where rounding would
    // give 2, a data block.
    auto block = ParseBlockFileText("Type = 1.7\nName = \"Hit\"\n", "Component");
    auto c = LoadAppComponent(&obj, block, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<TAppCollider>(c), nullptr);
    EXPECT_EQ(c->name, "Hit");
    EXPECT_EQ(c->Obj, &obj);

    auto saved = CreateBlockFile("Component");
    c->Save(saved);
    // Type and Name must come first; the collider may write more after them. The size is asserted
    // before the entries are indexed.
    ASSERT_GE(saved->SubFiles.size(), 2u);
    EXPECT_EQ(saved->SubFiles[0]->name, "Type");
    EXPECT_EQ(saved->SubFiles[1]->name, "Name");
    auto again = LoadAppComponent(&obj, saved, nullptr);
    EXPECT_EQ(again->GetTypeInt(), 1);
    EXPECT_EQ(again->name, "Hit");

    c->Free();
    EXPECT_EQ(c->Obj, nullptr);
}

TEST_F(ComponentTest, UnknownKindIsReportedAndTheObjectLoadsWithoutIt) {
    TGameObject obj;
    obj.name = "Crate";
    EXPECT_EQ(LoadAppComponent(&obj, ParseBlockFileText("Type = 3\n", "Component"), nullptr), nullptr);
    ASSERT_EQ(reports.errors.size(), 1u);
    // The message shows the object's name in capitals, although it was set as Crate.
    EXPECT_EQ(reports.errors[0],
              "ERROR ( File: Component  Code: LoadAppComponent ) Unknown component type 3 in object 'CRATE'!");

    // The unknown kind stands before the collider, so the single component left proves that
    // loading went on past the failure.
    auto root =
        ParseBlockFileText("GameObject{\nComponents{\nComponent{\nType = 3\n}\nComponent{\nType = 1\n}\n}\n}\n", "f");
    auto loaded = LoadGameObject(GetBlockFile(root, "GameObject"), nullptr, "");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Components.size(), 1u);
    EXPECT_EQ(loaded->Comp_Collider, loaded->Components[0]);
}

// Takes number 3, which the factory does not build by default, so a successful build can come only
// from the registration.
class CustomComponent : public TAppObjComponent {
public:
    int GetTypeInt() override { return 3; }
};

TEST_F(ComponentTest, RegisteredKindsExtendTheFactory) {
    RegisterAppComponentType(3, [] { return std::make_shared<CustomComponent>(); });
    EXPECT_NE(std::dynamic_pointer_cast<CustomComponent>(CreateNewAppComponentByType(3)), nullptr);
    // Registering a null maker switches off even a built-in kind, until the reset restores it and
    // drops the custom one.
    RegisterAppComponentType(1, nullptr);
    EXPECT_EQ(CreateNewAppComponentByType(1), nullptr);
    ResetAppComponentTypes();
    EXPECT_EQ(CreateNewAppComponentByType(3), nullptr);
    EXPECT_NE(CreateNewAppComponentByType(1), nullptr);
}

}  // namespace
