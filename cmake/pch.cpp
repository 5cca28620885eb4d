// The translation unit that the shared precompiled headers are built with (cmake/Pch.cmake).
