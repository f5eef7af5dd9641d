package jwt;

public class JwtRequest {
    // resource 33
}
