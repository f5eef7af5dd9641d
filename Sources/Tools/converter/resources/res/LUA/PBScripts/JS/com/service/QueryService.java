package service;

public class QueryService {
    // resource 27
}
