package services;

public class PowerBuilderServiceImpl {
    // resource 191
}
