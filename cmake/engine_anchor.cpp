// Keeps the engine library non-empty while its areas are being written.
namespace velmora {
int engineAnchor() { return 0; }
}  // namespace velmora
