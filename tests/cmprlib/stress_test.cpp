// Several adds at once, each compressing on its own pool of threads, with small files made
// whole ahead of the writing and a large file in pieces; built alone under ThreadSanitizer by
// ./test.
#include "cmprlib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace cmprtest;

TEST(Stress, FourAddsAtOnceEachCompressingOnItsOwnThreads) {
    TempDir dir;
    std::string text;
    for (int i = 0; text.size() < (5u << 20) + 777; ++i) text += "line " + std::to_string(i % 113) + " of the text\n";
    for (int t = 0; t < 4; ++t) {
        fs::path root = dir / ("tree" + std::to_string(t));
        fs::create_directories(root);
        for (int i = 0; i < 60; ++i)
            WriteFile(root / ("f" + std::to_string(i)), i % 2 ? Noise(static_cast<unsigned>(i + t), 3000) : text.substr(0, 1000u * i));
        WriteFile(root / "large.txt", text);
    }
    std::vector<int> results(4, -1);
    std::vector<std::thread> adds;
    for (int t = 0; t < 4; ++t)
        adds.emplace_back([&, t] {
            std::string archive = (dir / ("a" + std::to_string(t) + ".zip")).string();
            std::string tree = (dir / ("tree" + std::to_string(t))).string();
            results[t] = ADDFILETOZIP(archive.c_str(), tree.c_str(), CMPR_OVERWRITE_ALWAYS, 0, 1, 0,
                                      t == 3 ? "a password" : nullptr);
        });
    for (std::thread& a : adds) a.join();
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(results[t], CMPR_OK);
        RunResult r = Sh("7z t -p'a password' " + Quote((dir / ("a" + std::to_string(t) + ".zip")).string()));
        EXPECT_EQ(r.status, 0) << r.out;
    }
}

}  // namespace
