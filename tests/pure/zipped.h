// Zip archives made in memory with libzip, for workbooks written by hand.
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

// Packs named texts into a zip archive held in memory and unpacks one again, without touching the
// file system. zipped() has libzip write into a growable buffer and then reads that buffer back as
// bytes; unzipped() opens the caller's bytes and inflates entry by entry. Both throw
// std::runtime_error when libzip reports a failure.
struct ZipPart {
    std::string name;
    std::string text;
};

// The parts as a zip archive, deflated.
inline std::string zipped(const std::vector<ZipPart> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive)
        throw std::runtime_error("libzip makes no archive in memory");
    // The archive owns the buffer once opened and gives it up on closing. This extra reference
    // keeps it alive to be read afterwards and is released by zip_source_free at the end.
    zip_source_keep(buffer);
    for (const ZipPart &part : parts) {
        // libzip does not copy the text and reads it when the archive is closed, so parts must
        // stay unchanged until then.
        zip_source_t *data = zip_source_buffer(archive, part.text.data(), part.text.size(), 0);
        if (zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("libzip adds no part");
    }
    if (zip_close(archive) != 0 || zip_source_open(buffer) != 0)
        throw std::runtime_error("libzip writes no archive");
    std::string bytes;
    char chunk[1 << 14];
    for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, std::size_t(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// The parts of a zip archive, in its order.
inline std::vector<ZipPart> unzipped(const std::string &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with the caller; freeing null does nothing.
        zip_source_free(buffer);
        throw std::runtime_error("libzip reads no archive");
    }
    std::vector<ZipPart> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file || zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            throw std::runtime_error("libzip reads no part");
        std::string text(stat.size, '\0');
        const bool read = zip_fread(file, text.data(), stat.size) == zip_int64_t(stat.size);
        zip_fclose(file);
        if (!read)
            throw std::runtime_error("libzip inflates no part");
        parts.push_back({stat.name, std::move(text)});
    }
    // Nothing was changed, so the archive is dropped without writing; this frees the source too.
    zip_discard(archive);
    return parts;
}
