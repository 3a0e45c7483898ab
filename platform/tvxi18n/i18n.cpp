// The internationalisation stand-in: settable switches for the Windows language, right-to-left
// support and the current character set, kept per platform root.
#include <mutex>

#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/root.h"

namespace {

constexpr UINT kLanguageCharset = 0xFFFF;

class I18nState {
public:
    static I18nState &the() {
        static I18nState state;
        return state;
    }

    LANGID language() { return current().language; }
    BOOL right_to_left_support() { return current().rightToLeftSupport; }
    UINT charset() {
        Switches &s = current();
        return s.charset == kLanguageCharset ? charset_of(s.language) : s.charset;
    }

    void set_language(LANGID language) { current().language = language; }
    void set_right_to_left_support(BOOL on) { current().rightToLeftSupport = on ? TRUE : FALSE; }
    void set_charset(UINT charset) { current().charset = charset; }

private:
    struct Switches {
        LANGID language = I18N_LANG_ENGLISH;
        BOOL rightToLeftSupport = FALSE;
        UINT charset = kLanguageCharset;
    };

    // The switches of the current root: a new root starts from the defaults.
    Switches &current() {
        std::lock_guard guard(lock_);
        uint32_t generation = TvxRootGeneration();
        if (generation != generation_) {
            generation_ = generation;
            switches_ = Switches{};
        }
        return switches_;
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

TVX_EXPORT void TvxI18nSetWindowsLanguage(LANGID primaryLanguage) {
    I18nState::the().set_language(primaryLanguage);
}

TVX_EXPORT void TvxI18nSetRightToLeftSupport(BOOL on) {
    I18nState::the().set_right_to_left_support(on);
}

TVX_EXPORT void TvxI18nSetCurrentCharset(UINT charset) {
    I18nState::the().set_charset(charset);
}

} // extern "C"
