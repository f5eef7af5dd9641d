package service;

public class CORSFilter {
    // resource 26
}
