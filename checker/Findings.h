#pragma once
// The kinds of finding, each with a short id that never changes once
// given: the checker prints it after each message, and an author writes it
// in a comment to mark a finding as intended ("; check: allow
// missing-icon16" on the line before the one reported). The authoring
// reference lists them all; a test holds the list and the reference
// together.
#include <cstddef>
#include <string_view>

namespace Finding {
// The script's structure.
constexpr char NoFirstAction[] = "no-first-action";
constexpr char RepeatedSection[] = "repeated-section";
constexpr char RepeatedKey[] = "repeated-key";
constexpr char BareLine[] = "bare-line";
constexpr char CommentedHeader[] = "commented-header";
constexpr char MissingSection[] = "missing-section";
constexpr char UnlistedSection[] = "unlisted-section";
constexpr char UnreadSection[] = "unread-section";
constexpr char UnknownKey[] = "unknown-key";
constexpr char NoName[] = "no-name";
constexpr char RepeatedActionName[] = "repeated-action-name";
constexpr char RepeatedGroupName[] = "repeated-group-name";
constexpr char GroupListedTwice[] = "group-listed-twice";
constexpr char NoType[] = "no-type";
constexpr char UnknownType[] = "unknown-type";
// Values the program takes otherwise than they look.
constexpr char NotAnInteger[] = "not-an-integer";
constexpr char FlagOff[] = "flag-off";
constexpr char BadRootKey[] = "bad-root-key";
constexpr char BadRegistryView[] = "bad-registry-view";
constexpr char NoRegistryView[] = "no-registry-view";
constexpr char IgnoredKey[] = "ignored-key";
constexpr char EmptyEntry[] = "empty-entry";
constexpr char NoProgram[] = "no-program";
// Names and the chain of actions.
constexpr char NoNextAction[] = "no-next-action";
constexpr char UnknownAction[] = "unknown-action";
constexpr char UnknownGroup[] = "unknown-group";
constexpr char GroupShownTwice[] = "group-shown-twice";
constexpr char UnreachedAction[] = "unreached-action";
constexpr char UnshownGroup[] = "unshown-group";
constexpr char RegistryLoop[] = "registry-loop";
// Texts and languages.
constexpr char UnknownString[] = "unknown-string";
constexpr char StringNotPath[] = "string-not-path";
constexpr char PathNotString[] = "path-not-string";
constexpr char MissingString[] = "missing-string";
constexpr char MissingLanguage[] = "missing-language";
constexpr char HiddenString[] = "hidden-string";
constexpr char UnknownFallback[] = "unknown-fallback";
constexpr char UnicodeFile[] = "unicode-file";
constexpr char UnshowableCharacter[] = "unshowable-character";
// Files on the medium.
constexpr char MissingFile[] = "missing-file";
constexpr char MissingIcon16[] = "missing-icon16";
constexpr char LeavesMedium[] = "leaves-medium";
constexpr char NotRegularFile[] = "not-regular-file";
constexpr char TooLarge[] = "too-large";
constexpr char NotAProgram[] = "not-a-program";
constexpr char StartsItself[] = "starts-itself";
constexpr char QuoteInPath[] = "quote-in-path";
constexpr char RefusedAddress[] = "refused-address";
constexpr char PngOnlyIcon[] = "png-only-icon";
constexpr char LoadRefused[] = "load-refused";
// The comments that allow findings.
constexpr char AllowUnknown[] = "allow-unknown";
constexpr char AllowUnused[] = "allow-unused";

constexpr const char* All[] = {
    NoFirstAction,     RepeatedSection,  RepeatedKey,     BareLine,        MissingSection,
    UnlistedSection,   UnreadSection,    UnknownKey,      NoName,          RepeatedActionName,
    RepeatedGroupName, GroupListedTwice, NoType,          UnknownType,     NotAnInteger,
    FlagOff,           BadRootKey,       IgnoredKey,      EmptyEntry,      NoProgram,
    NoNextAction,      UnknownAction,    UnknownGroup,    GroupShownTwice, UnreachedAction,
    UnshownGroup,      RegistryLoop,     UnknownString,   StringNotPath,   PathNotString,
    MissingString,     MissingLanguage,  HiddenString,    UnicodeFile,     UnshowableCharacter,
    MissingFile,       MissingIcon16,    LeavesMedium,    NotRegularFile,  TooLarge,
    NotAProgram,       StartsItself,     QuoteInPath,     PngOnlyIcon,     LoadRefused,
    AllowUnknown,      AllowUnused,      CommentedHeader, BadRegistryView, NoRegistryView,
    RefusedAddress,    UnknownFallback,
};
constexpr size_t Count = sizeof(All) / sizeof(All[0]);

// The id as written, or null when no finding has it.
inline const char* Known(std::string_view id) {
  for (const char* known : All)
    if (id == known) return known;
  return nullptr;
}
}  // namespace Finding
