package jwt;

public class JwtRequestFilter {
    // resource 29
}
