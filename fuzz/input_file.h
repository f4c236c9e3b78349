#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

// The fuzzer's input as a file of this process, for readers that take a path.
// It is written plainly: the reader is under test, not the durable write.
inline std::string inputFile(const std::string& stem, const std::uint8_t* data, std::size_t size) {
    std::string file = "/tmp/vellumax-" + stem + "-fuzz-" + std::to_string(::getpid());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}
