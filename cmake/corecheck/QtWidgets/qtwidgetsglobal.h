// Found before Qt's own header only while the widget-free core builds (cmake/CoreLibrary.cmake).
#error "cvcore is widget-free: this file includes a Qt Widgets header"
