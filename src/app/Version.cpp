// Version string shown in the log and the driver's hello.
namespace app {
const char* VersionString() {
    return "0.1.0";
}
}  // namespace app
