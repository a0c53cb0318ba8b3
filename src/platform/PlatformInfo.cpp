// Name of the platform layer, for the log's first line.
namespace plat {
const char* PlatformName() { return "sdl2"; }
}  // namespace plat
