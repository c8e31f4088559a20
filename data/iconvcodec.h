#pragma once

// Conversion between UTF-16 and a code page other than UTF-8, through the C library's iconv.

#include <iconv.h>

#include <string>
#include <string_view>

class IconvCodec {
public:
    explicit IconvCodec(const std::string& codePage);
    ~IconvCodec();
    IconvCodec(const IconvCodec&) = delete;
    IconvCodec& operator=(const IconvCodec&) = delete;

    static bool available(const std::string& codePage);
    const std::string& name() const { return name_; }

    // Invalid bytes read as U+FFFD; a character the code page cannot hold is written as "?".
    void decode(std::u16string& out, std::string_view bytes);
    void encode(std::string& out, std::u16string_view text);

private:
    std::string name_;
    iconv_t toUtf16_;
    iconv_t fromUtf16_;
};
