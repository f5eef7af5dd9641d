package jwt;

public class JwtTokenUtil {
    // resource 32
}
