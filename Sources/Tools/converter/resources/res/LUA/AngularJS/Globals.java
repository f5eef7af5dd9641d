package AngularJS;

public class Globals {
    // resource 161
}
