// The command line as the window library reads it, mended where the library
// would misplace the window.
#pragma once

#include <optional>
#include <string>

namespace screen::window {

// The window library places a window by an offset from the right or the
// bottom of the screen using the size in the same geometry, and reads a size
// that the geometry leaves out from uninitialised memory. For a geometry with
// such an offset, the same geometry with the window's own size in it;
// nullopt for any other, which the library reads right as it stands.
std::optional<std::string> placed_geometry(const std::string& geometry, int width, int height);

// The corner of the screen that a geometry's offsets count from, as X's
// window gravity (NorthWestGravity for +X+Y, SouthEastGravity for -X-Y...):
// it tells a window manager which corner of its frame the offsets place.
// nullopt for a geometry that does not place the window.
std::optional<int> geometry_gravity(const std::string& geometry);

// Applies placed_geometry to the value of each -geometry argument, in place:
// argv is then handed to the window library as before. Gives the gravity of
// the last -geometry, the one that the library takes.
std::optional<int> mend_geometry_arguments(int argc, char** argv, int width, int height);

}  // namespace screen::window
