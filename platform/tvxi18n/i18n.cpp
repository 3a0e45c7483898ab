// The internationalisation stand-in: settable switches for the Windows language, right-to-left
// support, the current character set and the default Far East text font, kept per platform root.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/root.h"

namespace {

constexpr UINT kLanguageCharset = 0xFFFF;
constexpr UINT kChineseBig5Charset = 136;

class I18nState {
    struct Switches {
        LANGID language = I18N_LANG_ENGLISH;
        BOOL rightToLeftSupport = FALSE;
        UINT charset = kLanguageCharset;
        std::optional<std::string> farEastFontName; // none: the language's default
    };

    // Runs fn on the switches of the current root under the lock: a new root starts from the
    // defaults.
    template <class Fn> auto with_switches(Fn fn) {
        std::lock_guard guard(lock_);
        uint32_t generation = TvxRootGeneration();
        if (generation != generation_) {
            generation_ = generation;
            switches_ = Switches{};
        }
        return fn(switches_);
    }

    static UINT effective_charset(const Switches &s) {
        return s.charset == kLanguageCharset ? charset_of(s.language) : s.charset;
    }

    // The default Far East text font of each Far East Windows is our choice: a plain family
    // common on that Windows. Chinese Windows uses the traditional script's font when its
    // character set is CHINESEBIG5, else the simplified one's. Western and right-to-left Windows
    // have none.
    static const char *far_east_font_name_of(LANGID language, UINT charset) {
        switch (language) {
        case I18N_LANG_JAPANESE:
            return "MS Mincho";
        case I18N_LANG_KOREAN:
            return "Batang";
        case I18N_LANG_CHINESE:
            return charset == kChineseBig5Charset ? "MingLiU" : "SimSun";
        default:
            return "";
        }
    }

    static UINT charset_of(LANGID language) {
        switch (language) {
        case I18N_LANG_JAPANESE:
            return 128;
        case I18N_LANG_KOREAN:
            return 129;
        case I18N_LANG_CHINESE:
            return 134;
        case I18N_LANG_HEBREW:
            return 177;
        case I18N_LANG_ARABIC:
            return 178;
        default:
            return 0;
        }
    }

public:
    static I18nState &the() {
        static I18nState state;
        return state;
    }

    LANGID language() {
        return with_switches([](Switches &s) { return s.language; });
    }
    BOOL right_to_left_support() {
        return with_switches([](Switches &s) { return s.rightToLeftSupport; });
    }
    UINT charset() {
        return with_switches([](Switches &s) { return effective_charset(s); });
    }
    std::string default_far_east_font_name() {
        return with_switches([](Switches &s) {
            if (s.farEastFontName)
                return *s.farEastFontName;
            return std::string(far_east_font_name_of(s.language, effective_charset(s)));
        });
    }

    void set_language(LANGID language) {
        with_switches([&](Switches &s) { s.language = language; });
    }
    void set_right_to_left_support(BOOL on) {
        with_switches([&](Switches &s) { s.rightToLeftSupport = on ? TRUE : FALSE; });
    }
    void set_charset(UINT charset) {
        with_switches([&](Switches &s) { s.charset = charset; });
    }
    void set_default_far_east_font_name(std::optional<std::string> name) {
        with_switches([&](Switches &s) { s.farEastFontName = std::move(name); });
    }

private:
    std::mutex lock_;
    uint32_t generation_ = 0;
    Switches switches_;
};

} // namespace

extern "C" {

TVX_EXPORT LANGID WINAPI I18NGetWindowsLanguage(void) {
    return I18nState::the().language();
}

TVX_EXPORT int WINAPI I18NGetWindowKind(void) {
    switch (I18NGetWindowsLanguage()) {
    case I18N_LANG_JAPANESE:
    case I18N_LANG_KOREAN:
    case I18N_LANG_CHINESE:
        return I18N_WINDOWS_FAR_EAST;
    case I18N_LANG_HEBREW:
    case I18N_LANG_ARABIC:
        return I18N_WINDOWS_RIGHT_TO_LEFT;
    default:
        return I18N_WINDOWS_WESTERN;
    }
}

TVX_EXPORT BOOL WINAPI I18NIsFarEastWindows(void) {
    return I18NGetWindowKind() == I18N_WINDOWS_FAR_EAST;
}

TVX_EXPORT BOOL WINAPI I18NIsRightToLeftWindows(void) {
    return I18NGetWindowKind() == I18N_WINDOWS_RIGHT_TO_LEFT;
}

TVX_EXPORT BOOL WINAPI I18NIsRightToLeftSupportOn(void) {
    return I18nState::the().right_to_left_support();
}

TVX_EXPORT UINT WINAPI I18NGetCurrentCharset(void) {
    return I18nState::the().charset();
}

TVX_EXPORT BOOL WINAPI I18NIsFarEastCharset(UINT charset) {
    return charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136;
}

TVX_EXPORT int WINAPI I18NGetDefaultFarEastFontName(LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    std::string name = I18nState::the().default_far_east_font_name();
    size_t length = std::min(name.size(), size_t(size - 1));
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return int(length);
}

TVX_EXPORT void TvxI18nSetWindowsLanguage(LANGID primaryLanguage) {
    I18nState::the().set_language(primaryLanguage);
}

TVX_EXPORT void TvxI18nSetRightToLeftSupport(BOOL on) {
    I18nState::the().set_right_to_left_support(on);
}

TVX_EXPORT void TvxI18nSetCurrentCharset(UINT charset) {
    I18nState::the().set_charset(charset);
}

TVX_EXPORT void TvxI18nSetDefaultFarEastFontName(LPCSTR name) {
    I18nState::the().set_default_far_east_font_name(name ? std::optional<std::string>(name)
                                                         : std::nullopt);
}

} // extern "C"
