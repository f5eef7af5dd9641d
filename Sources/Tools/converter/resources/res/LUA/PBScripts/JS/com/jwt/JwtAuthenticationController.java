package jwt;

public class JwtAuthenticationController {
    // resource 31
}
