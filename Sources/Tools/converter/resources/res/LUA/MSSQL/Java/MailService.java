package Java;

public class MailService {
    // resource 110
}
