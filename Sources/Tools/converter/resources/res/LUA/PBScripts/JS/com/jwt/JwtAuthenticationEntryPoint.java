package jwt;

public class JwtAuthenticationEntryPoint {
    // resource 36
}
