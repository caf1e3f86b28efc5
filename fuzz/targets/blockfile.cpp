// Block files: decoding, tokenising, parsing, lookups by path, and writing the tree back (which
// must read back whole as the same text).
#include "FuzzSupport.h"
#include "engine/data/BlockFile.h"

namespace {
void Walk(const TBlockFilePtr& block, int depth) {
    if (!block || depth > 64) return;
    size_t looked = 0;
    for (const auto& child : block->SubFiles) {
        if (looked++ < fuzz::kLookups) {
            GetBFString(block, child->name, 0);
            GetBFNumber(block, child->name, 1);
            GetBFInt(block, child->name, 2);
            GetBFBool(block, child->name, 0);
        }
        Walk(child, depth + 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginRun();
    const std::string path = fuzz::RunDir() + "/File.dat";
    fuzz::WriteFile(path, fuzz::Bytes(data, size));
    bool wasWhole = false;
    TBlockFilePtr root = LoadBlockFileChecked(path, wasWhole);
    Walk(root, 0);
    GetBlockFileNO_NEW(root, "Data::Name");
    GetBlockFilesList(root, "GameObject");
    GetBlockFileEntrysList(root, "");
    // Written back and read again: what the game writes of a file read whole reads back whole
    // and is written again as it was.
    const std::string text = BlockFileToText(root);
    bool whole = false;
    TBlockFilePtr again = ParseBlockFileTextChecked(text, "again", whole);
    if (wasWhole && (!whole || BlockFileToText(again) != text)) __builtin_trap();
    Walk(again, 0);
    root->name = fuzz::RunDir() + "/Copy.dat";
    SaveBlockFile(root);
    return 0;
}
