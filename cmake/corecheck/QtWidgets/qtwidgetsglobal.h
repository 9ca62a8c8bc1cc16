// Found before Qt's own header only while a widget-free library builds (cmake/CoreLibrary.cmake).
#error "a widget-free library (the core, the RTF engine, the platform's base) includes a Qt Widgets header"
