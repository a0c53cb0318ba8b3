// Version of the game's data formats, written into saves made by this build.
namespace game {
int DataFormatVersion() { return 1; }
}  // namespace game
