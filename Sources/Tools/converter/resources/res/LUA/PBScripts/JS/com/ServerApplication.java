package com;

public class ServerApplication {
    // resource 28
}
