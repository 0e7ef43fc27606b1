// Keeps the GUI library non-empty while its windows are being written.
namespace velmora {
int guiAnchor() { return 0; }
}  // namespace velmora
