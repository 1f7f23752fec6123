/*
 * Packs and unpacks a run of typed values (strings, floats and 16-bit links) as bytes in a data
 * buffer, numbers big-endian. TypedValuesSize gives the packed length, PackTypedValues checks the
 * strings and then writes, and UnpackTypedValues reads into values whose alternatives are already
 * set, because the bytes carry no type.
 */
#include "TypedValues.h"

#include <cstring>
#include <type_traits>

#include "ByteStream.h"
#include "VellixError.h"

namespace {
void PutU16(uint8_t* out, uint16_t v) {
    out[0] = static_cast<uint8_t>(v >> 8);
    out[1] = static_cast<uint8_t>(v);
}
}  // namespace

size_t TypedValuesSize(const std::vector<TypedValue>& values, size_t first, size_t last) {
    size_t size = 0;
    for (size_t i = first; i < last; ++i) {
        const TypedValue& value = values[i];
        if (const auto* text = std::get_if<std::string>(&value)) {
            // Each string takes its bytes plus its NUL; "ab", a float and a link take 3 + 4 + 2 =
            // 9 bytes.
            size += text->size() + 1;
        } else if (std::holds_alternative<float>(value)) {
            size += 4;
        } else if (std::holds_alternative<int16_t>(value)) {
            size += 2;
        }
    }
    return size;
}

size_t PackTypedValues(const std::vector<TypedValue>& values, std::vector<uint8_t>& data,
                       size_t startOffset) {
    // The NUL check comes before the resize, so a throw leaves data as it was.
    for (const TypedValue& value : values) {
        const auto* text = std::get_if<std::string>(&value);
        if (text && text->find('\0') != std::string::npos) {
            throw VellixError("A stock field cannot hold a NUL character.");
        }
    }
    size_t end = startOffset + TypedValuesSize(values, 0, values.size());
    data.resize(end);
    uint8_t* out = data.data() + startOffset;
    for (const TypedValue& value : values) {
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    if (!v.empty()) std::memcpy(out, v.data(), v.size());
                    out += v.size();
                    *out++ = 0;
                } else if constexpr (std::is_same_v<T, float>) {
                    uint32_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    // The float's bit pattern is written high half first, so its four bytes go
                    // most significant first.
                    PutU16(out, static_cast<uint16_t>(bits >> 16));
                    PutU16(out + 2, static_cast<uint16_t>(bits));
                    out += 4;
                } else if constexpr (std::is_same_v<T, int16_t>) {
                    PutU16(out, static_cast<uint16_t>(v));
                    out += 2;
                }
            },
            value);
    }
    return end;
}

size_t UnpackTypedValues(std::vector<TypedValue>& values, const std::vector<uint8_t>& data,
                         size_t startOffset, const std::string& context) {
    ByteReader in(data.data(), data.size(), context);
    in.Seek(startOffset);
    // Each value's current alternative decides what is read: a string up to its NUL, a float 4
    // bytes, a link 2.
    for (TypedValue& value : values) {
        if (auto* text = std::get_if<std::string>(&value)) {
            text->assign(in.CString());
        } else if (auto* number = std::get_if<float>(&value)) {
            uint32_t bits = in.U32BE();
            std::memcpy(number, &bits, sizeof bits);
        } else if (auto* link = std::get_if<int16_t>(&value)) {
            *link = in.I16BE();
        }
    }
    // The returned position is the offset just after the last value read.
    return in.Position();
}
