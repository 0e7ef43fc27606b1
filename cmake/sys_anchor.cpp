// Keeps the platform library non-empty while its parts are being written.
namespace velmora {
int sysAnchor() { return 0; }
}  // namespace velmora
