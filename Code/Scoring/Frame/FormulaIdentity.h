// Who each formula plug-in is: its identifier, names, language file and default settings texts.
// The five plug-ins share one frame and differ in little else, so their identities sit side by
// side here; each module hands its own to the frame when it starts.
#pragma once

#include <cstdint>

// How a plug-in's settings texts are laid out: the GAP family (GAP, GAP/DHV, OzGap) keeps seven
// competition items and four task flags, PWC and SAHPA three items and two flags.
enum class ParameterFamily { Gap, Short };

struct FormulaIdentity {
    const char* ModuleName; // the file name without ".so"; its main object is ModuleName + ".CMain"
    int32_t FormulaID;
    const char* FormulaName;
    const char* MessageTitle;
    const char* LanguageFileBase; // appended to the module's folder; the language code follows a "."
    ParameterFamily Family;
    const char* DefaultCompetitionParameter;
    // SAHPA scores FAI class 3 with a longer string; null where every class has the same default.
    const char* DefaultCompetitionParameterClass3;
    const char* DefaultTaskParameter;
    // Task types without a speed section ("FREE", "HEADING") score distance alone by default.
    const char* DefaultTaskParameterNoSpeedSection;
};

namespace FormulaIdentities {

inline constexpr FormulaIdentity GAP{"VXFormulaGAP", 1, "GAP", "GAP", "/VXLangGAP", ParameterFamily::Gap,
                                     "10;70;30;2.5;1;2002;1", nullptr, "1;1;1;1;", "1;0;0;0;"};
inline constexpr FormulaIdentity PWC{"VXFormulaPWC", 2, "PWC", "PWC", "/VXLangPWC", ParameterFamily::Short,
                                     "10;1;99", nullptr, "1;1", "1;0"};
inline constexpr FormulaIdentity GAPDHV{"VXFormulaGAPDHV", 3, "GAP/DHV", "GAP DHV", "/VXLangGAPDHV",
                                        ParameterFamily::Gap, "10;70;30;2.5;1;98;1", nullptr, "1;1;1;1;",
                                        "1;0;0;0;"};
inline constexpr FormulaIdentity SAHPA{"VXFormulaSAHPA", 6, "SAHPA", "SAHPA", "/VXLangSAHPA", ParameterFamily::Short,
                                       "1;1;1", "1;1;1;1;1;1;1", "1;1", "1;0"};
inline constexpr FormulaIdentity OzGap{"VXFormulaOzGap", 13, "OzGap", "OzGap", "/VXLangOzGAP", ParameterFamily::Gap,
                                       "10;70;30;2.5;1;2000;1", nullptr, "1;1;1;1;", "1;0;0;0;"};

} // namespace FormulaIdentities
