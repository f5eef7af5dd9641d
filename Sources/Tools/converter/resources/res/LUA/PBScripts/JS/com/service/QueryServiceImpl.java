package service;

public class QueryServiceImpl {
    // resource 25
}
