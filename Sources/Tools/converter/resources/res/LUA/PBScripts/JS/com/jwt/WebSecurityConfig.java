package jwt;

public class WebSecurityConfig {
    // resource 35
}
