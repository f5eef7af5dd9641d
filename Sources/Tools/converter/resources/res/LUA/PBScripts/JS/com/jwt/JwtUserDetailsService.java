package jwt;

public class JwtUserDetailsService {
    // resource 30
}
