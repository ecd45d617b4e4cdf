#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/core/test_components.h"
#include "engine/storage/scratch_folder.h"

using namespace engine;
using coretest::Log;
using coretest::Near;

namespace {

using ResourceStoreTest = coretest::EngineTest;

TEST_F(ResourceStoreTest, ListsFoldersInNameOrderAndReportsBadFilesByName) {
    std::vector<std::string> paths;
    for (Asset* a : E().Resources().LoadAll("Templates/Good")) paths.push_back(a->Path());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Templates/Good/a_first", "Templates/Good/b_second"}));
    EXPECT_EQ(E().Resources().Load("Templates/Missing"), nullptr);
    EXPECT_EQ(E().Resources().Load<SceneAsset>("Templates/Thing"), nullptr);  // exact type only
    // Loading and instantiating share one try block, so an error from either step counts. The
    // loaded pointer is dereferenced unchecked, so the path must name a template that exists.
    auto expectError = [&](const char* path, const char* needle) {
        try {
            E().Instantiate(*E().Resources().Load<Template>(path));
            FAIL() << path;
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
        }
    };
    expectError("Templates/BadField",
                "BadField.json: field 'root.components[0].tag' expected a string");
    try {
        // Text that is not JSON already fails on loading, so nothing is instantiated here.
        E().Resources().Load("Templates/Broken");
        FAIL();
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json: not valid JSON"), std::string::npos);
    }
}

// A shipped file comes back whole, byte for byte; anything but a regular file is no file, and
// neither is a link (even to a good file) or a file beyond the size any shipped file has.
TEST(ResourceStoreFiles, ReadsAWholeRegularFileAndNothingElse) {
    storagetest::ScratchFolder folder;
    const std::string bytes = std::string("\x89PNG\0\r\n", 7) + std::string(100000, 'x');
    storagetest::Spit(folder / "picture.png", bytes);
    storagetest::Spit(folder / "empty.json", "");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(ResourceStore::ReadFile(folder / "picture.png"), bytes);
    EXPECT_EQ(ResourceStore::ReadFile(folder / "empty.json"), "");
    EXPECT_EQ(ResourceStore::ReadFile(folder / "missing.png"), std::nullopt);
    EXPECT_EQ(ResourceStore::ReadFile(folder.Path()), std::nullopt);
    EXPECT_EQ(ResourceStore::ReadFile(folder / "pipe"), std::nullopt);  // and does not wait
    std::filesystem::create_symlink(folder / "picture.png", folder / "link.png");
    EXPECT_EQ(ResourceStore::ReadFile(folder / "link.png"), std::nullopt);
    // Sparse: the size alone refuses it, before a byte is read.
    storagetest::Spit(folder / "huge.wav", "");
    std::filesystem::resize_file(folder / "huge.wav", ResourceStore::MaxFileBytes + 1);
    EXPECT_EQ(ResourceStore::ReadFile(folder / "huge.wav"), std::nullopt);
}

}  // namespace
