// The SDL back end's file chooser: a folder's entries through a filter, the name typed,
// and the window that lets the player walk the folders and choose.
#pragma once

#include "Host/Dialog/Dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace Host {

// Whether a file name matches one of the patterns ("*.png;*.jpg"), letter case aside;
// "*.*" takes names without a dot too.
bool FileChooser_Matches(const std::string& name, const std::string& patterns);
// The folder's entries: its folders first, each ending in '/', then the files that match
// the patterns; each group in name order, letter case aside, hidden ones left out.
std::vector<std::string> FileChooser_List(const std::string& folder, const std::string& patterns);
// The path with ".extension" added when its name has no extension (and one is given).
std::string FileChooser_WithExtension(const std::string& path, const std::string& extension);

// Runs the chooser until the player chooses or cancels; nothing when SDL cannot show it
// (`shown` false then).
std::optional<std::string> FileChooser_Run(const FileChooser& request, bool* shown);

} // namespace Host
