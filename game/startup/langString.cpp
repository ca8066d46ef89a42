// langString: a text of language.ini by key, in the section of the chosen language.
#include "GameNames.h"

namespace game::lang_string {

GAME_SCRIPT(langString)
{
    self.getString = arg(0);
    ini_open("language.ini");
    self.returnString = ini_read_string(global.globalLanguage, self.getString, " ");
    ini_close();
    // The file writes line breaks as "*"; text drawing breaks lines at "#".
    self.returnString = string_replace_all(self.returnString, "*", "#");
    return self.returnString;
}

} // namespace game::lang_string
