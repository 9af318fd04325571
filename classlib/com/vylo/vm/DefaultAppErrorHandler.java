package com.vylo.vm;

// The handler made when nobody installed one.
public class DefaultAppErrorHandler extends AppErrorHandler {
    public DefaultAppErrorHandler() {
    }
}
