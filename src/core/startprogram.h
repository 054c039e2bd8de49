// Starting another program (a browser for a link) that lives on by itself.
#pragma once

#include <string>
#include <vector>

namespace m8 {

// The program `name` as found in the folders of `pathList` (a PATH value):
// the first executable file of that name; empty where there is none. A name
// with a '/' is taken as it is.
std::string FindProgram(const std::string& name, const std::string& pathList);

// Starts `arguments` (the program's path first) on its own: it outlives the
// run and is never waited for. It gets /dev/null as its input and outputs,
// no other descriptor of the run's, exactly `environment` ("NAME=value")
// and `folder` as its working folder ("/" where that cannot be entered).
// False, with the reason, where it could not be started.
bool StartOnItsOwn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& folder, std::string* error);

}  // namespace m8
