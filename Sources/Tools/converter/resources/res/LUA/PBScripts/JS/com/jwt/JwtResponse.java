package jwt;

public class JwtResponse {
    // resource 34
}
