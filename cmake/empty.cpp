// Placeholder so that a subsystem without sources yet still forms a library.
namespace fernwake_cmake_empty { int unused = 0; }
