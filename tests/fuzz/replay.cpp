// Runs the fuzz target over the files of a corpus, for builds without
// libFuzzer. Usage: fuzz_sizing_replay <file or directory>...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Hands files, read whole as binary, to the fuzz target linked into the same program. A named
// directory gives its own regular files, without descending into subdirectories. A broken rule
// aborts inside the target, so the closing count is printed only when no input tripped one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fs = std::filesystem;

static void replay(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

int main(int argc, char *argv[])
{
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto &entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file()) {
                    replay(entry.path());
                    ++count;
                }
        } else {
            replay(argv[i]);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // An empty corpus directory or a call without arguments exits 1, so it can't pass for a good
    // run.
    return count > 0 ? 0 : 1;
}
